# The Debian package for the school distributions: install() rules for the
# program and zfcli with their desktop entry, icons, manual pages, copyright
# and changelog, and CPack's DEB generator over them.
#     cpack -G DEB --config <build>/CPackConfig.cmake
# or the build's "package" target makes actualizar-sendara_<version>_amd64.deb.
include(GNUInstallDirs)

set(SENDARA_PACKAGE_NAME actualizar-sendara)
set(SENDARA_PACKAGE_MAINTAINER "Actualizar Sendara <actualizar-sendara@sendara.invalid>" CACHE STRING
    "The package's Maintainer field: who answers for it, name and mail address")
set(SENDARA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SENDARA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(SENDARA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SENDARA_PACKAGE_NAME})

# Only a release talks to the real service; a package of any other build
# says in its version and description that it is the demo's.
if(SENDARA_RELEASE)
    set(SENDARA_PACKAGE_VERSION ${PROJECT_VERSION})
else()
    # "~" sorts before anything, so the release of the same year replaces it.
    set(SENDARA_PACKAGE_VERSION ${PROJECT_VERSION}~demo)
endif()

install(TARGETS ActualizarSendara zfcli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian names a program in lower case after its package; the build keeps
# the program's own name, which its tests and scripts use.
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(RENAME \"\${bin}/ActualizarSendara\" \"\${bin}/${SENDARA_PACKAGE_NAME}\")
")

install(FILES ${SENDARA_PACKAGING_DIR}/${SENDARA_PACKAGE_NAME}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
# The pictures of app/win32/ShortcutIcon.ico that hicolor has sizes for,
# taken out once with icotool -x.
foreach(size 32 48 64 72 96)
    install(FILES ${SENDARA_PACKAGING_DIR}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${SENDARA_PACKAGE_NAME}.png)
endforeach()

# The manual pages and the changelog go compressed, without a time stamp
# (gzip -n), so that two builds of one source give the same package.
configure_file(${SENDARA_PACKAGING_DIR}/${SENDARA_PACKAGE_NAME}.1.in
               ${SENDARA_PACKAGING_OUT}/${SENDARA_PACKAGE_NAME}.1 @ONLY)
configure_file(${SENDARA_PACKAGING_DIR}/changelog.in ${SENDARA_PACKAGING_OUT}/changelog @ONLY)
set(compressed)
foreach(source ${SENDARA_PACKAGING_OUT}/${SENDARA_PACKAGE_NAME}.1
               ${SENDARA_PACKAGING_DIR}/zfcli.1 ${SENDARA_PACKAGING_OUT}/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${SENDARA_PACKAGING_OUT}/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "gzip -9n --stdout \"$1\" > \"$2\"" sh ${source} ${output}
        DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${output})
endforeach()
add_custom_target(sendara_package_documents ALL DEPENDS ${compressed})
install(FILES ${SENDARA_PACKAGING_OUT}/${SENDARA_PACKAGE_NAME}.1.gz
              ${SENDARA_PACKAGING_OUT}/zfcli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SENDARA_PACKAGING_DIR}/copyright ${SENDARA_PACKAGING_OUT}/changelog.gz
        DESTINATION ${SENDARA_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SENDARA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${SENDARA_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "download and install the school year's edition of Sendara")
set(description
    "Actualizar Sendara is the program through which a school downloads and"
    "installs the yearly edition (23_24) of the Sendara teaching program. A"
    "member of staff signs in with the school's identifier and password, and"
    "the program downloads the package with a live progress display, extracts"
    "it into the Documents folder, fetches the invoice as a PDF and puts a"
    "shortcut on the desktop. Its texts are Spanish."
    ""
    "The package also holds zfcli, which lists and extracts ZIP archives with"
    "the program's own archive reader.")
if(NOT SENDARA_RELEASE)
    list(APPEND description ""
        "This build is not a release: it signs in at"
        "${SENDARA_SERVICE_BASE_URL}, by default the demo download service"
        "(sendara-demo-service from the sources). It is for trying the program,"
        "not for schools.")
endif()
# (No ";" in these lines: CMake would split them there.)
list(JOIN description "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SENDARA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries; the window's layout is measured for
# the Liberation fonts, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# Qt's own texts (the boxes' "Aceptar") in the system's language; without
# them Qt speaks English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
