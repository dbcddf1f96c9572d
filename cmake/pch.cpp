// The source of the precompiled-header targets in cmake/Orvex.cmake: it only carries their
// precompiled headers, which the build adds to it by itself.
