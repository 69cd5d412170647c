# Writes the library's build date header from the date of the commit the checkout is at, so the header
# (and what includes it) changes only when the commit does. Run at build time with -DSOURCE_DIR and
# -DOUTPUT. The form is the date command's default, in UTC. Without git (an exported tree) the date is
# SOURCE_DATE_EPOCH's, or "unknown".
set(date "unknown")
set(ENV{TZ} "UTC")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 "--format=%cd"
                          "--date=format-local:%a %b %d %H:%M:%S UTC %Y"
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND out)
    set(date "${out}")
  endif()
endif()
if(date STREQUAL "unknown" AND DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP date "%a %b %d %H:%M:%S UTC %Y" UTC)
endif()
# file(CONFIGURE) leaves the file untouched when its content stays the same.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#define J4SYS_BUILD_DATE \"${date}\"\n" @ONLY)
