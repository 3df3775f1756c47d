# Sources of medium/: how names in the information file are found on the
# medium, as plain rules and as the platform's file calls.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MediumNames.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MediumWin.cpp)
