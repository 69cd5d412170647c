# Tests of the library talk to the system-daemon double (tools/doubles/sysdaemons).
foreach(t libj4sys_tests libj4sys_root_tests)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE sysdaemons_helper)
  endif()
endforeach()
