# Sources of dialogs/: the chooser dialog, the message box and error reports.
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.cpp)
