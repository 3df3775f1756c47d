# Sources of launcher/: plain logic, and code that calls Win32.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ButtonLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonFace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DpiScale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FocusRing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImagePlace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineBreaks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProductColumn.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BitmapWnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProductButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchWnd.cpp)
