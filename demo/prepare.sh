#!/usr/bin/env bash
# Prepares demo/ for a first run; the real content arrives with placardo.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p out
