# The Socket.IO test server's packages (npm socket.io and socket.io-client), installed from
# the lock file when it changes. Included by the tests and the benchmark that need them.
if(NOT TARGET socketio_fixture_npm)
  set(NORVIK_SOCKETIO_FIXTURE_DIR ${PROJECT_SOURCE_DIR}/tests/support/socketio CACHE INTERNAL "")
  find_program(NORVIK_NPM npm REQUIRED)
  add_custom_command(
    OUTPUT ${NORVIK_SOCKETIO_FIXTURE_DIR}/node_modules/.package-lock.json
    COMMAND ${NORVIK_NPM} ci --prefix ${NORVIK_SOCKETIO_FIXTURE_DIR} --no-audit --no-fund --loglevel=error
    DEPENDS ${NORVIK_SOCKETIO_FIXTURE_DIR}/package.json ${NORVIK_SOCKETIO_FIXTURE_DIR}/package-lock.json
    COMMENT "Installing the Socket.IO test server (npm ci)"
    VERBATIM)
  add_custom_target(socketio_fixture_npm DEPENDS ${NORVIK_SOCKETIO_FIXTURE_DIR}/node_modules/.package-lock.json)
endif()

# Gives a test the fixture's header and makes it wait for the server's packages.
function(norvik_use_socketio_fixture target)
  target_sources(${target} PRIVATE ${NORVIK_SOCKETIO_FIXTURE_DIR}/socketio_fixture.h)
  target_include_directories(${target} PRIVATE ${NORVIK_SOCKETIO_FIXTURE_DIR})
  add_dependencies(${target} socketio_fixture_npm)
endfunction()
