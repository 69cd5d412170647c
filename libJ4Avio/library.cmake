# The card library itself. Its sources are compiled once: into the shared library libJ4Avio.so.1 that
# hosts load, and into the static j4avio_core that the unit tests link to reach the inner classes.
#
# The library names libstdc++ (and Boost, where it uses its compiled parts) as needed libraries, so
# hosts without them - plug-ins, C programs - can load it; of the host it takes only j4sys_syslog.
#
# j4avio_seam carries the driver seam and the driver's records (<j4avio_seam/...>), shared with CardCmd
# and the driver double in tools/doubles/avio_driver.
add_library(j4avio_seam INTERFACE)
target_include_directories(j4avio_seam INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)

orvanta_glob(J4AVIO_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
add_library(j4avio_objs OBJECT ${J4AVIO_SOURCES})
set_target_properties(j4avio_objs PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(j4avio_objs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(j4avio_objs PUBLIC j4avio_headers j4avio_seam cmn Threads::Threads)

add_library(j4avio_core STATIC $<TARGET_OBJECTS:j4avio_objs>)
target_include_directories(j4avio_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(j4avio_core PUBLIC j4avio_headers j4avio_seam cmn Threads::Threads)

add_library(libJ4Avio SHARED $<TARGET_OBJECTS:j4avio_objs>)
set_target_properties(libJ4Avio PROPERTIES OUTPUT_NAME J4Avio VERSION 1.24 SOVERSION 1)
target_link_libraries(libJ4Avio PRIVATE cmn Threads::Threads)
# The static parts (timecode) are not re-exported: the host keeps its own.
target_link_options(libJ4Avio PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
orvanta_install(libJ4Avio)
