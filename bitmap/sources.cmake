# Sources of bitmap/: plain logic, and code that calls Win32.
list(APPEND PORTICO_PLAIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DibReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DibDrawPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Palette.cpp
)
# The reader over plain memory and files, for tests, fuzzing and benchmarks.
set(PORTICO_DIB_STDIO_SOURCE ${CMAKE_CURRENT_LIST_DIR}/DibStdIo.cpp)
list(APPEND PORTICO_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DibReaderWin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dib.cpp
)
