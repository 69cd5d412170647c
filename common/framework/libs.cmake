# The last-error holder stores the payload library's last-error enumeration.
target_link_libraries(cmnfw PUBLIC payload)
