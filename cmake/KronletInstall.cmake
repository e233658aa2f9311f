# Installation (cmake --install BUILD --prefix PREFIX, DESTDIR honoured) and the Debian package
# (cpack -G DEB in the build folder). The application icon is installed by src/widgets/icons.
foreach(dir BINDIR DATADIR MANDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the program finds its files from its own folder")
  endif()
endforeach()

install(TARGETS kronlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The companion library of event measurement, in the private library folder where the installed
# program looks for it.
if(TARGET kronlet_hook)
  install(TARGETS kronlet_hook LIBRARY DESTINATION ${KRONLET_INSTALL_PRIVATELIBDIR})
endif()
install(FILES data/${KRONLET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${KRONLET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages are installed compressed, as the distributions keep them.
set(man_page ${PROJECT_BINARY_DIR}/man/kronlet.1.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/kronlet.1 ${PROJECT_BINARY_DIR}/man/kronlet.1
  COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/man/kronlet.1
  DEPENDS ${PROJECT_SOURCE_DIR}/data/kronlet.1
  VERBATIM)
add_custom_target(kronlet_man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kronlet)
set(CPACK_PACKAGE_VENDOR Zorvex)
set(CPACK_PACKAGE_CONTACT "Zorvex <kronlet@zorvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stopwatch and lap timer with many measurement windows")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zorvex.example/kronlet/")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kronlet times many things at once: every run lives in a measurement window of
its own, and any number of them run side by side in one main window. Each
window shows its elapsed time and its current lap and lists its laps with
clock times, splits and running averages. All-window commands give every
window one common time stamp; results are saved as CSV files. A running
Kronlet can be driven from desktop shortcuts with kronlet --action.")
# The libraries the program links decide the dependencies (dpkg-shlibdeps); the Japanese user
# interface needs a Japanese font, and Qt's own dialogs speak Japanese with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_PACKAGING_INSTALL_PREFIX}/${KRONLET_INSTALL_PRIVATELIBDIR})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic, qt6-translations-l10n")
include(CPack)
