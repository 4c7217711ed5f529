# What we install and do not write. scripts/packages.txt names the Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)
find_package(OpenGL REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets OpenGLWidgets PrintSupport Svg Test)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(sdbus-c++ REQUIRED)

pkg_check_modules(Cairo REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(Magick REQUIRED IMPORTED_TARGET GraphicsMagick++)
pkg_check_modules(Jpeg REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(GStreamer REQUIRED IMPORTED_TARGET gstreamer-app-1.0 gstreamer-video-1.0)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(Odbc REQUIRED IMPORTED_TARGET odbc)
# Only the test that closes the delivered program's window speaks to the X server itself.
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb)

# Debian describes OpenCV to CMake only in the package that pulls in all of its modules.
find_path(OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
# The core alone holds the discrete Fourier transform, which GRX correlates with.
add_library(OpenCVCore INTERFACE IMPORTED)
target_include_directories(OpenCVCore INTERFACE ${OPENCV_INCLUDE})
target_link_libraries(OpenCVCore INTERFACE opencv_core)
add_library(OpenCV INTERFACE IMPORTED)
target_link_libraries(OpenCV INTERFACE OpenCVCore opencv_imgproc)
