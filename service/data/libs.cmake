# The title libraries: the title code shared with the titler, and the picture library.
target_link_libraries(svcdata PUBLIC titlemodel PRIVATE imaging)
