# One place for the language standard, the warnings and the sanitizers, so that
# every target of the tree is built the same way.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Warnings are errors in the project's own checks (`make test`, CI), but not
# by default: a packager's newer compiler may warn where ours does not.
option(BBS_WERROR "Treat compiler warnings as errors" OFF)

# The hardening a Debian package build applies (what dpkg-buildflags gives
# with hardening=+all): fortified libc calls, stack protector, format checks,
# read-only relocations bound at start-up, position-independent executables.
option(BBS_HARDENING "Build with the hardening flags of Debian packages" OFF)
if(BBS_HARDENING)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()

function(bbs_apply_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wconversion -Wno-sign-conversion)
  if(BBS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BBS_HARDENING)
    # _FORTIFY_SOURCE needs the optimiser; an unoptimised build would only
    # warn about it.
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                                             $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                                             -fstack-protector-strong -Wformat -Werror=format-security)
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
  endif()
  # GCC 12 reports false -Wrestrict warnings inside std::string at -O3
  # (GCC bug 105329); they would stop Release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BBS_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined
                                            -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Adds every .cpp file of the calling folder to a library, leaving out the
# files named in EXCLUDE (program entry points).
function(bbs_add_folder_sources target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    target_sources(${target} PRIVATE ${sources})
  endif()
endfunction()

# A room of the house: a static library of every .cpp file of the calling
# folder (less EXCLUDE), linked to the rooms named in BELOW.
function(bbs_add_room name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;BELOW" ${ARGN})
  add_library(${name} STATIC)
  bbs_apply_settings(${name})
  bbs_add_folder_sources(${name} EXCLUDE ${ARG_EXCLUDE})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_BELOW)
    target_link_libraries(${name} PUBLIC ${ARG_BELOW})
  endif()
endfunction()
