# Sources of dialogs/: the message box and error reports, and the chooser.
include(${CMAKE_CURRENT_LIST_DIR}/messages.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/chooser.cmake)
