# The print log (clip records report the folder of each recorded clip they size).
target_link_libraries(svcdata PUBLIC ptclogrelay)
