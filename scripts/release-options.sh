# The cache options of the release build in build/, sourced by scripts/run.sh and scripts/test.sh.
# Both configure build/ with exactly these, so neither flips a flag the other set and the second
# command reuses what the first one built (a changed option would recompile every file).
release_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_WERROR=ON -DVALDREMO_STRICT_WARNINGS=ON)
