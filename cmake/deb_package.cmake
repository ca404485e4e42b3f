# The Debian package. In a build folder, `cpack -G DEB` makes velior_<version>_<arch>.deb from what
# `cmake --install` puts in place: both programs, the desktop entry, the icons, the manual pages and
# velior-cli's bash completion. Depends is computed by dpkg-shlibdeps from the programs' libraries;
# what Qt loads at run time without linking it (the display plugins, the other picture readers and
# Qt's Russian texts) is recommended, and so is bash-completion, which loads velior-cli's completion,
# and free fonts with full Cyrillic for text logos.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velior)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velior)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Утилита программирования логотипа для ЭККА QS-480A")
set(CPACK_STRIP_FILES TRUE)

set(VELIOR_PACKAGE_MAINTAINER "Velior developers <velior@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELIOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, bash-completion, fonts-dejavu-core, fonts-paratype")
# The first line of the Description is the summary above; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Записывает логотип в ЭККА QS-480A и QS-480B через последовательный порт.
velior - окно программы: выбор рисунка, размер, порог яркости, просмотр
чёрно-белого логотипа и запись. velior-cli - то же из терминала, для
сценариев и машин без экрана, и симулятор ЭККА для проб без оборудования.")

include(CPack)
