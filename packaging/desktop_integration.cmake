# Installs the desktop entry, the AppStream metainfo and the hicolor icons into an XDG
# data folder (the system's /usr/share, or a user's ~/.local/share), with the entry
# starting the program installed at CMAKE_INSTALL_PREFIX. Included by the install step
# (cmake_install.cmake) with:
#   NORVIK_XDG_DATA_DIR    the data folder; empty: nothing is installed
#   NORVIK_PACKAGING_DIR   this folder (the icons and the entry's template)
#   NORVIK_METAINFO        the metainfo, configured at build time
#   NORVIK_WORK_DIR        a folder of the build for the configured entry
#   NORVIK_PROGRAM_NAME    the program's file name in its folder
#   NORVIK_DESKTOP_ID      the application's id
# file(INSTALL) puts DESTDIR in front of these paths itself, as CPack needs.
if(NORVIK_XDG_DATA_DIR STREQUAL "")
  return()
endif()

# The Exec key holds the program's absolute path in double quotes, so a folder with
# spaces works; inside them ", `, $ and \ take a backslash, and % is doubled. The key is a
# string, whose own escape doubles each backslash again.
set(program "${CMAKE_INSTALL_PREFIX}/${NORVIK_PROGRAM_NAME}")
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(NORVIK_DESKTOP_EXEC "\"${quoted}\"")
set(NORVIK_DESKTOP_WM_CLASS "${NORVIK_PROGRAM_NAME}")
configure_file("${NORVIK_PACKAGING_DIR}/${NORVIK_DESKTOP_ID}.desktop.in"
               "${NORVIK_WORK_DIR}/${NORVIK_DESKTOP_ID}.desktop" @ONLY)

file(INSTALL "${NORVIK_WORK_DIR}/${NORVIK_DESKTOP_ID}.desktop"
     DESTINATION "${NORVIK_XDG_DATA_DIR}/applications"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${NORVIK_METAINFO}"
     DESTINATION "${NORVIK_XDG_DATA_DIR}/metainfo"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${NORVIK_PACKAGING_DIR}/icons/hicolor"
     DESTINATION "${NORVIK_XDG_DATA_DIR}/icons"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
