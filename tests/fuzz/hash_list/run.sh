#!/usr/bin/env bash
# A short, bounded fuzzing run of the updater's "hashes.json" parser and the confinement
# of its paths.
#   tests/fuzz/hash_list/run.sh [seconds]      (default 20)
exec bash "$(dirname "${BASH_SOURCE[0]}")/../run_one.sh" hash_list "${1:-20}"
