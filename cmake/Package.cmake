# The installed tree and the Debian package built from it.
#
#   bin/                          the three programs (installed from tools/)
#   lib/kaldometer/               the modules, each loaded at its first use: kaldometer-lyd.so (Qt Multimedia's
#                                 part of the sound), kaldometer-kode.so (libsodium: password hashes),
#                                 kaldometer-udskrift.so (Qt PrintSupport: the print dialog),
#                                 kaldometer-noeglering.so (QtKeychain: the desktop's secret store)
#   share/kaldometer/             read-only data: takster.km2, 15min.wav, help/, html/, translations/
#                                 (kaldometer_en.qm: the windows' English, made by lrelease)
#   share/applications/           the desktop file, named after the AppStream id
#   share/icons/hicolor/          scalable SVG and 48 px PNG
#   share/metainfo/               AppStream metadata
#   share/man/man1/               the man pages in English, compressed
#   share/man/da/man1/            ... in Danish
#
# The programs find share/kaldometer from their own location, so the tree may move to another prefix.

set(KALDOMETER_APP_ID dk.kaldometer.Kaldometer)

install(FILES data/takster.km2 data/15min.wav DESTINATION share/kaldometer COMPONENT data)
install(DIRECTORY data/help data/html DESTINATION share/kaldometer COMPONENT data)
install(FILES data/kaldometer.desktop DESTINATION share/applications
    RENAME ${KALDOMETER_APP_ID}.desktop COMPONENT data)
install(FILES data/kaldometer.metainfo.xml DESTINATION share/metainfo
    RENAME ${KALDOMETER_APP_ID}.metainfo.xml COMPONENT data)
install(FILES data/icons/kaldometer.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT data)
install(FILES data/icons/kaldometer-48.png DESTINATION share/icons/hicolor/48x48/apps
    RENAME kaldometer.png COMPONENT data)

find_program(GZIP gzip REQUIRED)
# English in man1, as man shows a page where the locale names no language of its own; Danish in da/man1.
set(man_pages kaldometer kaldometer-cli kaldometer-modem)
set(man_outputs)
foreach(lang en da)
    if(lang STREQUAL en)
        set(src_dir ${CMAKE_SOURCE_DIR}/docs/man)
        set(out_dir ${CMAKE_BINARY_DIR}/man)
        set(dest share/man/man1)
    else()
        set(src_dir ${CMAKE_SOURCE_DIR}/docs/man/${lang})
        set(out_dir ${CMAKE_BINARY_DIR}/man/${lang})
        set(dest share/man/${lang}/man1)
    endif()
    set(lang_outputs)
    foreach(page ${man_pages})
        set(out ${out_dir}/${page}.1.gz)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND ${GZIP} -n -9 -c ${src_dir}/${page}.1 > ${out}
            DEPENDS ${src_dir}/${page}.1
            VERBATIM)
        list(APPEND lang_outputs ${out})
    endforeach()
    install(FILES ${lang_outputs} DESTINATION ${dest} COMPONENT data)
    list(APPEND man_outputs ${lang_outputs})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kaldometer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kaldometer <kaldometer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "times and prices every dial-up call")
set(CPACK_PACKAGE_DESCRIPTION
    "A resident desktop program that watches dial-up and other metered connections, times every call, prices it second by second under the connection's tariff scheme and stores every call in monthly data files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Runtime dependencies from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plays the interval sound through Qt Multimedia's GStreamer back end; Qt's own buttons and dialogs in
# Danish come from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# One package holding the programs and their data.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL Unspecified data)
include(CPack)
