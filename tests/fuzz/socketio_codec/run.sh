#!/usr/bin/env bash
# A short, bounded fuzzing run of the Socket.IO packet codec.
#   tests/fuzz/socketio_codec/run.sh [seconds]      (default 20)
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run_one.sh" socketio_codec "${1:-20}"
