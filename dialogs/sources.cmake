# Sources of dialogs/: the message box and error reports, and the chooser.
foreach(part messages chooser)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
        include(${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
    endif()
endforeach()
