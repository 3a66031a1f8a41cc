# Run by CPack on the package's staged files: the packaged copy's install marker says
# "package", so its update page leaves updates to the package manager, whatever the
# build's own NORVIK_INSTALL_KIND (a package may be made from any configured build).
set(marker "${CPACK_TEMPORARY_DIRECTORY}${CPACK_INSTALL_PREFIX}/norvik-keral.install")
file(WRITE "${marker}" "package\n")
file(CHMOD "${marker}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
