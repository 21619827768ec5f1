# The content-package key: 32 bytes, the same for the game module's key callback and the packer.
#
# VELMOR_CONTENT_KEY holds either 64 hex digits or the path of a key file (64 hex digits) that lies
# outside the source tree. When it is empty, a random development key is generated once into the
# build tree. The key is written only to a header and a key file in the build tree; it is never
# printed.

set(VELMOR_CONTENT_KEY "" CACHE STRING
  "Content-package key: 64 hex digits, or the path of a key file outside the source tree; empty = a generated development key")

set(_key_dir ${CMAKE_BINARY_DIR}/generated/ContentKey)
set(_dev_key_file ${_key_dir}/DevelopmentContentKey.txt)
file(MAKE_DIRECTORY ${_key_dir})

function(_velmor_check_hex value what)
  string(LENGTH "${value}" len)
  if(NOT len EQUAL 64 OR NOT value MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "VELMOR_CONTENT_KEY: ${what} must be exactly 64 hexadecimal digits (32 bytes)")
  endif()
endfunction()

if(VELMOR_CONTENT_KEY STREQUAL "")
  if(NOT EXISTS ${_dev_key_file})
    # /dev/urandom, not string(RANDOM): the latter is seeded from the clock.
    file(READ /dev/urandom _raw LIMIT 32 HEX)
    string(LENGTH "${_raw}" _raw_len)
    if(NOT _raw_len EQUAL 64)
      message(FATAL_ERROR "VELMOR_CONTENT_KEY: could not read 32 random bytes for the development key")
    endif()
    file(WRITE ${_dev_key_file} "${_raw}\n")
    file(CHMOD ${_dev_key_file} PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
  file(STRINGS ${_dev_key_file} _key LIMIT_COUNT 1)
  _velmor_check_hex("${_key}" "the development key file ${_dev_key_file}")
elseif(VELMOR_CONTENT_KEY MATCHES "^[0-9a-fA-F]+$")
  _velmor_check_hex("${VELMOR_CONTENT_KEY}" "the value")
  set(_key "${VELMOR_CONTENT_KEY}")
else()
  get_filename_component(_key_path "${VELMOR_CONTENT_KEY}" ABSOLUTE)
  if(NOT EXISTS "${_key_path}" OR IS_DIRECTORY "${_key_path}")
    message(FATAL_ERROR "VELMOR_CONTENT_KEY: '${VELMOR_CONTENT_KEY}' is neither 64 hex digits nor an existing key file")
  endif()
  file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_key_path}")
  if(NOT _rel MATCHES "^\\.\\./")
    message(FATAL_ERROR "VELMOR_CONTENT_KEY: the key file must lie outside the source tree")
  endif()
  file(STRINGS "${_key_path}" _key LIMIT_COUNT 1)
  string(STRIP "${_key}" _key)
  _velmor_check_hex("${_key}" "the key file's first line")
endif()

# Eight 32-bit words, word i holding bytes 4i..4i+3 with the first byte most significant.
set(_words "")
foreach(i RANGE 0 7)
  math(EXPR _off "${i} * 8")
  string(SUBSTRING "${_key}" ${_off} 8 _w)
  string(APPEND _words "0x${_w}u, ")
endforeach()
set(VELMOR_CONTENT_KEY_HEADER ${_key_dir}/ContentKeyWords.h)
set(VELMOR_CONTENT_KEY_FILE ${_key_dir}/ContentKey.txt)
set(_header "// Generated at configure time from VELMOR_CONTENT_KEY. Do not commit.\n#pragma once\n#define VELMOR_CONTENT_KEY_WORDS ${_words}\n")
file(CONFIGURE OUTPUT ${VELMOR_CONTENT_KEY_HEADER} CONTENT "${_header}" @ONLY)
file(CONFIGURE OUTPUT ${VELMOR_CONTENT_KEY_FILE} CONTENT "${_key}\n" @ONLY)
file(CHMOD ${VELMOR_CONTENT_KEY_HEADER} ${VELMOR_CONTENT_KEY_FILE} PERMISSIONS OWNER_READ OWNER_WRITE)
unset(_key)
unset(_words)
unset(_header)
