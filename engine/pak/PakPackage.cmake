# velmor_content_package(<Target> ROOT <root> INPUT <folder> OUTPUT <file>)
#
# Packs every file under INPUT into the content package OUTPUT for the content root ROOT
# ("/Game/") at build time, encrypted with the build's content key (the key file that
# cmake/ContentKey.cmake writes into the build tree; the key itself never appears on a command
# line or in a log). <Target> is built by default; make the executable depend on it to have the
# package before the program runs. Files added to or removed from INPUT are picked up at the
# next build.

function(velmor_content_package target)
  cmake_parse_arguments(ARG "" "ROOT;INPUT;OUTPUT" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velmor_content_package(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required ROOT INPUT OUTPUT)
    if(NOT ARG_${required})
      message(FATAL_ERROR "velmor_content_package(${target}): ${required} is required")
    endif()
  endforeach()
  if(NOT VELMOR_CONTENT_KEY_FILE)
    message(FATAL_ERROR "velmor_content_package(${target}): VELMOR_CONTENT_KEY_FILE is not set (include(ContentKey) first)")
  endif()

  get_filename_component(input "${ARG_INPUT}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT IS_DIRECTORY "${input}")
    message(FATAL_ERROR "velmor_content_package(${target}): INPUT ${input} is not a folder")
  endif()
  # CONFIGURE_DEPENDS re-runs the glob at build time. A new file repacks through DEPENDS; a
  # deleted one through the file list, rewritten only when the list changes.
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS LIST_DIRECTORIES false "${input}/*")
  list(SORT inputs)
  string(JOIN "\n" listing ${inputs})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.files")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${list_file}" "${listing}")
  endif()

  add_custom_command(
    OUTPUT "${output}"
    COMMAND VelmorPacker --root "${ARG_ROOT}" --input "${input}" --output "${output}"
            --key-file "${VELMOR_CONTENT_KEY_FILE}"
    DEPENDS VelmorPacker ${inputs} "${list_file}" "${VELMOR_CONTENT_KEY_FILE}"
    COMMENT "Packing ${ARG_ROOT} from ${input}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
