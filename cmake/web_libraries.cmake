# The libraries the browser build takes from the build machine: header-only fmt and
# nlohmann-json (Debian's headers, reached through links so that no other system header is
# seen by the browser compiler) and GoogleTest built from Debian's sources. Nothing is fetched.

set(RHYMEBOX_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
foreach(dir fmt nlohmann)
  if(NOT EXISTS ${RHYMEBOX_WEB_INCLUDE}/${dir})
    if(NOT EXISTS /usr/include/${dir})
      message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps")
    endif()
    file(MAKE_DIRECTORY ${RHYMEBOX_WEB_INCLUDE})
    file(CREATE_LINK /usr/include/${dir} ${RHYMEBOX_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${RHYMEBOX_WEB_INCLUDE})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${RHYMEBOX_WEB_INCLUDE})
# No threads in the page (they would need cross-origin isolation): one main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are on (the JSON reader throws); the browser's libc++ has coroutines only as
# experimental ones.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
