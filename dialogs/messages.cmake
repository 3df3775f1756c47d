# The message box and the error reports.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MessageLayout.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MessageDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.cpp)
