# Sources of app/: the application object, the information file, and the
# product launch with its command line.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InfoFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacePlans.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LauncherKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CdModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediumNames.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Launch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediumWin.cpp)
# The application object: nothing names it (its constructor registers it), so
# its file goes into each executable's own sources rather than a library,
# from which the linker would leave it out.
set(PORTICO_APP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/LaunchApp.cpp)
