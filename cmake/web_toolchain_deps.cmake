# The libraries the game needs, for the web toolchain. Debian ships them as
# headers for the host compiler only, so the header-only ones (fmt in its
# header-only form, glm, nlohmann-json, CLI11, stb) are reached through a
# folder of links to exactly those headers: the host's other system headers
# must never mix with the web toolchain's own C and C++ libraries.
# OpenSSL has no web build in Debian: the save cipher uses the game's own
# AES and SHA-256 there (platform/crypto), tested against OpenSSL on the
# desktop.
set(LUMI_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${LUMI_WEB_HEADERS}")
foreach(dir fmt glm nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${LUMI_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

add_library(lumi_web_host_headers INTERFACE)
target_include_directories(lumi_web_host_headers SYSTEM INTERFACE "${LUMI_WEB_HEADERS}")

add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE lumi_web_host_headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_link_libraries(${target} INTERFACE lumi_web_host_headers)
endforeach()

# Exceptions are caught at every component call (a throwing component is
# logged and the frame goes on), so they must be caught here too; the
# toolchain's prebuilt libraries have the JavaScript-based kind.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Game code registers its component types from static initialisers, so its
# archives are linked whole (wasm-ld takes the usual flags).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
