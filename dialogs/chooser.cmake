# The chooser dialog of the plain face.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChooserLayout.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProductDlg.cpp)
