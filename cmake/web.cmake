# The browser build: the unit tests as WebAssembly under node, and the page's program.
# Included by CMakeLists.txt when configured with the web preset (emscripten).

# Without Debian's node, emcc finds its JavaScript modules through NODE_PATH; emscripten
# 3.1.6's output needs node's fetch off to read its .wasm file.
find_program(RHYMEBOX_NODE node REQUIRED)
set(RHYMEBOX_NODE_RUN ${RHYMEBOX_NODE} --no-experimental-fetch)

# ---- the core's unit tests, the same sources as on the desktop ----
# GoogleTest from Debian's sources.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gmock PRIVATE -Wno-error)

enable_testing()
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(rb_testing STATIC ${SUPPORT_SOURCES})
target_include_directories(rb_testing PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rb_testing PUBLIC rb_app rb_platform_fake gtest gmock)
target_compile_definitions(rb_testing PRIVATE RHYMEBOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The tests are held to the desktop compiler's warnings; clang's own stay warnings here.
target_compile_options(rb_testing PRIVATE -Wno-error)

# A test file that reaches a desktop-only library (directly or through a header of its folder)
# stays out, as do the folders that start programs or servers.
set(desktop_only "platform/desktop/|engine/sdl/|httplib|<vlc/|<curl/|<SDL")
set(web_skipped_dirs e2e web support)
file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.h)
set(desktop_headers)
foreach(header ${test_headers})
  file(STRINGS ${header} hits REGEX "#include.*(${desktop_only})")
  if(hits)
    get_filename_component(name ${header} NAME)
    list(APPEND desktop_headers ${name})
  endif()
endforeach()
set(desktop_pattern "${desktop_only}")
foreach(name ${desktop_headers})
  string(REPLACE "." "\\." name ${name})
  string(APPEND desktop_pattern "|\"${name}\"")
endforeach()

file(GLOB TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
set(RHYMEBOX_WEB_TESTS)
foreach(dir ${TEST_DIRS})
  get_filename_component(area ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR area IN_LIST web_skipped_dirs)
    continue()
  endif()
  file(GLOB candidates CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(test_sources)
  foreach(src ${candidates})
    file(STRINGS ${src} hits REGEX "#include.*(${desktop_pattern})")
    if(NOT hits)
      list(APPEND test_sources ${src})
    endif()
  endforeach()
  if(NOT test_sources)
    continue()
  endif()
  add_executable(test_${area} ${test_sources})
  target_link_libraries(test_${area} PRIVATE rb_testing gtest_main)
  target_compile_options(test_${area} PRIVATE -Wno-error)
  target_compile_definitions(test_${area} PRIVATE
    RHYMEBOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RHYMEBOX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The host's files as they are (the assets, temporary folders), memory as needed.
  target_link_options(test_${area} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  # One ctest per program: node starts once for all of its tests.
  add_test(NAME web_${area} COMMAND ${RHYMEBOX_NODE_RUN} $<TARGET_FILE:test_${area}>)
  # The page's local time follows the JavaScript engine's zone, not setenv("TZ"): the tests
  # that set India's zone get it from node's environment.
  set_tests_properties(web_${area} PROPERTIES TIMEOUT 600 ENVIRONMENT TZ=Asia/Kolkata)
  list(APPEND RHYMEBOX_WEB_TESTS test_${area})
endforeach()

# ---- the page: build/web/page holds everything it serves ----
set(RHYMEBOX_PAGE ${CMAKE_BINARY_DIR}/page)
rhymebox_sources(WEB_SOURCES engine/web platform/web)
add_library(rb_platform_web STATIC ${WEB_SOURCES})
target_link_libraries(rb_platform_web PUBLIC rb_platform)
# The desktop's services that need nothing of the desktop: the sandbox ad SDKs (drawn by the
# engine) and the review through the store page.
add_library(rb_platform_sandbox STATIC
  ${CMAKE_SOURCE_DIR}/platform/desktop/sandbox_ad_context.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/sandbox_ad_screen.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/sandbox_kidoz.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/sandbox_mobile_ads.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/sandbox_superawesome.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/store_page_review.cpp)
target_include_directories(rb_platform_sandbox PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rb_platform_sandbox PUBLIC rb_platform nlohmann_json::nlohmann_json)

# The sounds and pictures are fetched when first played or shown, beside the page; their
# lengths and sizes travel in the package, which holds every other asset (the texts and lists).
file(GLOB_RECURSE RHYMEBOX_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(RHYMEBOX_SOUND_FILES ${RHYMEBOX_ASSET_FILES})
list(FILTER RHYMEBOX_SOUND_FILES INCLUDE REGEX "\\.ogg$")
set(RHYMEBOX_PICTURE_FILES ${RHYMEBOX_ASSET_FILES})
list(FILTER RHYMEBOX_PICTURE_FILES INCLUDE REGEX "\\.png$")
# The table `kind` of web/asset_table.py as ${CMAKE_BINARY_DIR}/`out`, read from the files
# that follow.
function(rb_asset_table kind out)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${out}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/asset_table.py ${kind} ${CMAKE_SOURCE_DIR}/assets
            ${CMAKE_BINARY_DIR}/${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/asset_table.py ${ARGN}
    COMMENT "Reading the assets' ${kind}")
endfunction()
rb_asset_table(lengths sound-lengths.json ${RHYMEBOX_SOUND_FILES})
rb_asset_table(sizes picture-sizes.json ${RHYMEBOX_PICTURE_FILES})
add_custom_target(rb_asset_tables
  DEPENDS ${CMAKE_BINARY_DIR}/sound-lengths.json ${CMAKE_BINARY_DIR}/picture-sizes.json)

add_executable(rhymebox ${CMAKE_SOURCE_DIR}/web_main.cpp)
target_include_directories(rhymebox PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rhymebox PRIVATE rb_app rb_platform_web rb_platform_sandbox rb_platform_fake)
add_dependencies(rhymebox rb_asset_tables)
set_target_properties(rhymebox PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RHYMEBOX_PAGE})
set(RHYMEBOX_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/engine/web/web_library.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_library.js ${CMAKE_SOURCE_DIR}/platform/web/web_video.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_links.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_downloads.js)
set(js_library_options)
foreach(library ${RHYMEBOX_JS_LIBRARIES})
  list(APPEND js_library_options "SHELL:--js-library ${library}")
endforeach()
target_link_options(rhymebox PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  ${js_library_options}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.ogg"
  "SHELL:--exclude-file *.png"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/sound-lengths.json@/sound-lengths.json"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/picture-sizes.json@/picture-sizes.json")
set_property(TARGET rhymebox APPEND PROPERTY LINK_DEPENDS ${RHYMEBOX_JS_LIBRARIES}
  ${RHYMEBOX_ASSET_FILES} ${CMAKE_BINARY_DIR}/sound-lengths.json
  ${CMAKE_BINARY_DIR}/picture-sizes.json)

# The page itself, the app's fonts (the canvas shapes Hindi only in a font the page loads) and
# the sounds and pictures, copied in (a server may refuse links that lead out of what it
# serves).
set(RHYMEBOX_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf)
set(page_files)
foreach(font ${RHYMEBOX_FONTS})
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RHYMEBOX_PAGE}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${RHYMEBOX_PAGE}/fonts/${name}
    DEPENDS ${font})
  list(APPEND page_files ${RHYMEBOX_PAGE}/fonts/${name})
endforeach()
add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${RHYMEBOX_PAGE}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
list(APPEND page_files ${RHYMEBOX_PAGE}/index.html)
foreach(served ${RHYMEBOX_SOUND_FILES} ${RHYMEBOX_PICTURE_FILES})
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${served})
  add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${served} ${RHYMEBOX_PAGE}/${name}
    DEPENDS ${served})
  list(APPEND page_files ${RHYMEBOX_PAGE}/${name})
endforeach()
# Installable: the manifest and the app's icons (from dist/).
add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/manifest.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.json ${RHYMEBOX_PAGE}/manifest.json
  DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.json)
list(APPEND page_files ${RHYMEBOX_PAGE}/manifest.json)
foreach(size 128 256 512)
  set(icon ${CMAKE_SOURCE_DIR}/dist/icons/hicolor/${size}x${size}/apps/rhymebox.png)
  add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/icons/rhymebox-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RHYMEBOX_PAGE}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${RHYMEBOX_PAGE}/icons/rhymebox-${size}.png
    DEPENDS ${icon})
  list(APPEND page_files ${RHYMEBOX_PAGE}/icons/rhymebox-${size}.png)
endforeach()
add_custom_target(rb_page ALL DEPENDS ${page_files})
add_dependencies(rhymebox rb_page)

# The service worker that keeps all of the above and the program for a start with no
# network; its version follows their contents.
# (The program's .wasm and .data are written with its .js, at every link.)
set(kept_names rhymebox.js rhymebox.wasm rhymebox.data)
foreach(file ${page_files})
  file(RELATIVE_PATH name ${RHYMEBOX_PAGE} ${file})
  list(APPEND kept_names ${name})
endforeach()
add_custom_command(OUTPUT ${RHYMEBOX_PAGE}/service-worker.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_service_worker.py
          ${CMAKE_SOURCE_DIR}/web/service-worker.js ${RHYMEBOX_PAGE}
          ${RHYMEBOX_PAGE}/service-worker.js ${kept_names}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/make_service_worker.py ${CMAKE_SOURCE_DIR}/web/service-worker.js
          ${page_files} rhymebox
  COMMENT "Writing the page's service worker")
add_custom_target(rb_service_worker ALL DEPENDS ${RHYMEBOX_PAGE}/service-worker.js)

# The browser tests: the page in headless chromium (Debian's), driven by playwright-core from
# npm (tools/install-deps puts it into tests/browser/node_modules). Screenshots go to
# build/web/browser.
add_test(NAME browser_journeys
  COMMAND ${RHYMEBOX_NODE} --test ${CMAKE_SOURCE_DIR}/tests/browser/journeys.test.js)
set_tests_properties(browser_journeys PROPERTIES TIMEOUT 300
  ENVIRONMENT "RHYMEBOX_PAGE=${RHYMEBOX_PAGE};RHYMEBOX_SHOTS=${CMAKE_BINARY_DIR}/browser")
# Downloads into the browser's storage, against the demo CDN program of the desktop build.
add_test(NAME browser_downloads
  COMMAND ${RHYMEBOX_NODE} --test ${CMAKE_SOURCE_DIR}/tests/browser/downloads.test.js)
set_tests_properties(browser_downloads PROPERTIES TIMEOUT 300
  ENVIRONMENT "RHYMEBOX_PAGE=${RHYMEBOX_PAGE};RHYMEBOX_SHOTS=${CMAKE_BINARY_DIR}/browser")
add_test(NAME browser_playback
  COMMAND ${RHYMEBOX_NODE} --test ${CMAKE_SOURCE_DIR}/tests/browser/playback.test.js)
set_tests_properties(browser_playback PROPERTIES TIMEOUT 300
  ENVIRONMENT "RHYMEBOX_PAGE=${RHYMEBOX_PAGE};RHYMEBOX_SHOTS=${CMAKE_BINARY_DIR}/browser")
add_test(NAME browser_ways_out
  COMMAND ${RHYMEBOX_NODE} --test ${CMAKE_SOURCE_DIR}/tests/browser/ways_out.test.js)
set_tests_properties(browser_ways_out PROPERTIES TIMEOUT 300
  ENVIRONMENT "RHYMEBOX_PAGE=${RHYMEBOX_PAGE}")
