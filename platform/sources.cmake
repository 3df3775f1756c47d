# Sources of platform/: plain models of what Windows does that only the kit
# and the tests need (the profile reader and the code pages); the launcher
# has the real thing.
set(PORTICO_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileParse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Languages.cpp)
