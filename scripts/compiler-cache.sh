# Sourced by the build scripts: compile through ccache where it is installed, so that a second run,
# or the same sources in another build folder, reuses what was compiled before.
compiler_cache=()
if command -v ccache >/dev/null; then
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths below the repository are taken as relative, so other clones and folders share the cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top}
  # Sources compiled against a precompiled header are cached only with these two allowances.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
  # A miss then costs no extra preprocessor run: the compiler's own dependency list keys the result.
  export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
  # Every source reads a precompiled header of some 150 MB; its hash is worked out once, not per source.
  export CCACHE_INODECACHE=${CCACHE_INODECACHE:-1}
fi
