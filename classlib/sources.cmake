# Sources of classlib/: our small class library, and the entry's plain rules.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EntryRules.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/String.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Wnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameWnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Memory.cpp)
