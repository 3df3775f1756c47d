# Sources of app/: the application object, the information file, and the
# product launch with its command line.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InfoFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LaunchApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Launch.cpp)
