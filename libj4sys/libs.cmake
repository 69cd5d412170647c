# Libraries the network, SNMP and update code of the library links.
pkg_check_modules(J4SYS_NETSNMP REQUIRED IMPORTED_TARGET netsnmp)
pkg_check_modules(J4SYS_LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(libj4sys PRIVATE PkgConfig::J4SYS_NETSNMP PkgConfig::J4SYS_LIBCRYPTO)
# libblkid for the USB storage listing and probes.
pkg_check_modules(J4SYS_BLKID REQUIRED IMPORTED_TARGET blkid)
target_link_libraries(libj4sys PRIVATE PkgConfig::J4SYS_BLKID)
