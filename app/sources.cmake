# Sources of app/: the launcher's Win32 application and its product launch.
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Launch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserLanguage.cpp)
# The application object: nothing names it (its constructor registers it), so
# its file goes into each executable's own sources rather than a library,
# from which the linker would leave it out.
set(PORTICO_APP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/LaunchApp.cpp)
