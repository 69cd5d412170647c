# Generated inter-process call stubs.
#   ptc_stubs(<target> SIDE server|client INTERFACES <service ids...> [TABLES <dir>] [RECORDS <dir>])
# generates, for the service interfaces named, the interface headers and the stub classes of one side
# (server: XAdapter, XCallBackRemoteProxy, XNotifyRemoteProxy; client: XRemoteProxy, XCallBackAdapter,
# XNotifyAdapter), ptc_catalogue.h, ptc_records_<Namespace>.h per record table and the factory table
# <target>_<side>_stubs.h (namespace <target>_<side>_stubs) into ${CMAKE_BINARY_DIR}/gen/ipc/<target>/<side>/, adds them to the target and
# puts the folder on its include path.
set(PTC_IPC_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
# The generator is a package run as a folder; its modules are what generated files depend on.
set(PTC_GEN ${PTC_IPC_DIR}/ptcgen CACHE INTERNAL "")
orvanta_glob(PTC_GEN_SOURCES ${PTC_GEN}/*.py)
set(PTC_GEN_SOURCES ${PTC_GEN_SOURCES} CACHE INTERNAL "")

function(ptc_stubs target)
  cmake_parse_arguments(S "" "SIDE;TABLES;RECORDS" "INTERFACES" ${ARGN})
  if(NOT S_SIDE MATCHES "^(server|client)$")
    message(FATAL_ERROR "ptc_stubs(${target}): SIDE must be server or client")
  endif()
  if(NOT S_TABLES)
    set(S_TABLES ${PTC_IPC_DIR}/interfaces)
  endif()
  if(NOT S_RECORDS)
    set(S_RECORDS ${PTC_IPC_DIR}/records)
  endif()
  set(out ${CMAKE_BINARY_DIR}/gen/ipc/${target}/${S_SIDE})
  string(MAKE_C_IDENTIFIER "${target}_${S_SIDE}_stubs" ns)
  set(args --tables ${S_TABLES} --records ${S_RECORDS} --side ${S_SIDE} --namespace ${ns}
      --interfaces ${S_INTERFACES})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PTC_GEN} ${args} --list-outputs
                  OUTPUT_VARIABLE names ERROR_VARIABLE err RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ptc_stubs(${target}): ${err}")
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PTC_GEN} --tables ${S_TABLES} --records ${S_RECORDS}
                          --list-links
                  OUTPUT_VARIABLE links RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(files "")
  foreach(n ${names})
    list(APPEND files ${out}/${n})
  endforeach()
  orvanta_glob(tables ${S_TABLES}/*.json ${S_RECORDS}/*.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tables})
  add_custom_command(OUTPUT ${files}
    COMMAND ${Python3_EXECUTABLE} ${PTC_GEN} ${args} --out ${out}
    DEPENDS ${PTC_GEN_SOURCES} ${tables}
    COMMENT "Generating ${S_SIDE} stubs of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${files})
  target_include_directories(${target} PUBLIC ${out})
  # Record structures defined elsewhere (the payload library) come with the target that holds them.
  target_link_libraries(${target} PUBLIC ptc cmnfw ${links})
endfunction()

# The catalogue of all tables for the Python peers.
function(ptc_catalogue_py output)
  orvanta_glob(tables ${PTC_IPC_DIR}/interfaces/*.json ${PTC_IPC_DIR}/records/*.json)
  add_custom_command(OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${PTC_GEN} --tables ${PTC_IPC_DIR}/interfaces
            --records ${PTC_IPC_DIR}/records --catalogue-py ${output}
    DEPENDS ${PTC_GEN_SOURCES} ${tables}
    VERBATIM)
endfunction()
