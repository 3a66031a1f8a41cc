# The documents a Debian package carries: the copyright file, the changelog (compressed
# the way Debian wants it: gzip -9n) and the overrides of lintian's checks that the
# package's layout answers by design. Included by the install step for the package only.
set(doc_dir "/usr/share/doc/norvik-keral")
set(work "${NORVIK_WORK_DIR}/debian-docs")
file(MAKE_DIRECTORY "${work}")

configure_file("${NORVIK_PACKAGING_DIR}/debian/changelog.in" "${work}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${work}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress the package's changelog")
endif()

set(read OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${NORVIK_PACKAGING_DIR}/debian/copyright" "${work}/changelog.gz"
     DESTINATION "${doc_dir}" PERMISSIONS ${read})
file(INSTALL "${NORVIK_PACKAGING_DIR}/debian/lintian-overrides"
     DESTINATION "/usr/share/lintian/overrides" RENAME norvik-keral PERMISSIONS ${read})
