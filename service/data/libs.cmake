# The title libraries: the title code shared with the titler, and the picture library.
target_link_libraries(svcdata PUBLIC titlemodel PRIVATE imaging)
# The print log (clip records report the folder of each recorded clip they size).
target_link_libraries(svcdata PUBLIC ptclogrelay)
# The data registry: the roots and the destination code of the unit come from the system wrapper.
target_link_libraries(svcdata PUBLIC svccommon)
