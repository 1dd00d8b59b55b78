# Installs the reminder's systemd user units for the prefix being installed to (CMAKE_INSTALL_PREFIX of the
# install step). The service runs the program by its full path: systemd's own search path reaches only /usr and
# /usr/local. The units go where `systemctl --user` looks for that prefix: lib/systemd/user of /usr and
# /usr/local, as packages place them, else the prefix's data folder, which is ~/.local/share/systemd/user for a
# home install.

set(moltrax_prefix "${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH moltrax_prefix)
string(REGEX REPLACE "(.)/$" "\\1" moltrax_prefix "${moltrax_prefix}")

if(IS_ABSOLUTE "${moltrax_bindir}")
    set(moltrax_program "${moltrax_bindir}/moltrax")
else()
    set(moltrax_program "${moltrax_prefix}/${moltrax_bindir}/moltrax")
endif()
cmake_path(NORMAL_PATH moltrax_program)
# A percent sign starts a systemd specifier; a blank would end the path.
string(REPLACE "%" "%%" MOLTRAX_PROGRAM "${moltrax_program}")
if(MOLTRAX_PROGRAM MATCHES "[ \t]")
    set(MOLTRAX_PROGRAM "\"${MOLTRAX_PROGRAM}\"")
endif()
configure_file("${moltrax_unit_sources}/moltrax-due.service.in" "${moltrax_unit_build}/moltrax-due.service" @ONLY)

if(moltrax_prefix STREQUAL "/usr" OR moltrax_prefix STREQUAL "/usr/local")
    set(moltrax_units "${moltrax_prefix}/lib/systemd/user")
else()
    set(moltrax_units "${moltrax_prefix}/${moltrax_datadir}/systemd/user")
endif()
file(INSTALL DESTINATION "${moltrax_units}" TYPE FILE FILES "${moltrax_unit_build}/moltrax-due.service"
    "${moltrax_unit_sources}/moltrax-due.timer")
