#!/usr/bin/env bash
# A short, bounded fuzzing run of the updater's update-info document parser.
#   tests/fuzz/update_info/run.sh [seconds]      (default 20)
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run_one.sh" update_info "${1:-20}"
