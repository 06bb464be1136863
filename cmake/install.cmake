# `cmake --install` lays out the program folder as the build tree has it:
# the executable with its data beside it (the game finds everything relative
# to its own folder), a command in bin/ that links to it, a desktop entry and
# the file types a file manager opens in the game.
if(TARGET parvex)
  include(GNUInstallDirs)
  set(PARVEX_PROGRAM_DIR "lib/parvex")
  install(TARGETS parvex RUNTIME DESTINATION ${PARVEX_PROGRAM_DIR})
  # The help reader: the game runs it from its own folder.
  install(TARGETS parvex-help-reader RUNTIME DESTINATION ${PARVEX_PROGRAM_DIR})

  # The shipped content, in the places the program looks for it: the
  # sample jigsaws at the top of the folder, where distjiglist.txt names them.
  file(GLOB_RECURSE parvex_shipped RELATIVE ${CMAKE_SOURCE_DIR}/data CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/data/language/* ${CMAKE_SOURCE_DIR}/data/bkg-pics/*
       ${CMAKE_SOURCE_DIR}/data/jigsaws/*.pz6 ${CMAKE_SOURCE_DIR}/data/*.wav
       ${CMAKE_SOURCE_DIR}/data/pic_parvex.dat ${CMAKE_SOURCE_DIR}/data/distjiglist.txt
       ${CMAKE_SOURCE_DIR}/data/download-servers.txt)
  foreach(rel ${parvex_shipped})
    string(REGEX REPLACE "^jigsaws/" "" dest "${rel}")
    get_filename_component(dir "${dest}" DIRECTORY)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${rel} DESTINATION ${PARVEX_PROGRAM_DIR}/${dir})
  endforeach()
  # The help file is compiled by the build, beside the language file.
  install(FILES ${CMAKE_BINARY_DIR}/language/english.chm DESTINATION ${PARVEX_PROGRAM_DIR}/language OPTIONAL)

  # bin/parvex: a relative link, so the staged tree can be moved as a
  # whole. The desktop entry names the command by its full path. Both are
  # made at install time, so a prefix given to `cmake --install` holds.
  file(RELATIVE_PATH parvex_link_target /root/${CMAKE_INSTALL_BINDIR} /root/${PARVEX_PROGRAM_DIR}/parvex)
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(bindir \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(CREATE_LINK \"${parvex_link_target}\" \"\${bindir}/parvex\" SYMBOLIC)
    message(STATUS \"Installing: \${bindir}/parvex -> ${parvex_link_target}\")
    file(READ \"${CMAKE_SOURCE_DIR}/dist/parvex.desktop.in\" entry)
    string(REPLACE \"@PARVEX_EXEC@\" \"\${prefix}/${CMAKE_INSTALL_BINDIR}/parvex\" entry \"\${entry}\")
    set(appdir \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications\")
    file(WRITE \"\${appdir}/parvex.desktop\" \"\${entry}\")
    message(STATUS \"Installing: \${appdir}/parvex.desktop\")")
  install(FILES ${CMAKE_SOURCE_DIR}/dist/parvex-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME parvex.xml)
  # The icon the desktop entry names, in each size make-icon draws.
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/parvex-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME parvex.png)
  endforeach()
endif()
