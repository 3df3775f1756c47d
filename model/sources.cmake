# Sources of model/: the plain CD model that the launcher and the kit share:
# the information file's reads and key table, start-up decisions, face and
# launch plans, and the command line.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InfoFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Language.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacePlans.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LauncherKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CdModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Contrast.cpp)
