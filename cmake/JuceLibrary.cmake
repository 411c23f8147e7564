# Compiles the framework's modules once into one static library, `juce_lib`, that every program
# of the project links. The configuration macros are PUBLIC so that our code sees the same values
# as the compiled modules.

set(QUENWAVE_JUCE_MODULE_NAMES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils)

if(NOT EXISTS "${QUENWAVE_JUCE_MODULES}/juce_core/juce_core.h")
    message(FATAL_ERROR "JUCE modules not found in ${QUENWAVE_JUCE_MODULES}: run scripts/setup")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(QUENWAVE_SYSLIBS REQUIRED IMPORTED_TARGET alsa freetype2 libpng libjpeg zlib)
find_package(Threads REQUIRED)

set(juce_sources)
foreach(module IN LISTS QUENWAVE_JUCE_MODULE_NAMES)
    file(GLOB unity_files "${QUENWAVE_JUCE_MODULES}/${module}/${module}*.cpp")
    list(APPEND juce_sources ${unity_files})
endforeach()

add_library(juce_lib STATIC ${juce_sources})

set(lv2 "${QUENWAVE_JUCE_MODULES}/juce_audio_processors/format_types/LV2_SDK")
target_include_directories(juce_lib SYSTEM PUBLIC
    "${QUENWAVE_JUCE_MODULES}"
    "${QUENWAVE_JUCE_MODULES}/juce_audio_processors/format_types/VST3_SDK"
    "${lv2}" "${lv2}/lv2" "${lv2}/serd" "${lv2}/sord" "${lv2}/sord/src" "${lv2}/sratom" "${lv2}/lilv" "${lv2}/lilv/src")

set(module_flags)
foreach(module IN LISTS QUENWAVE_JUCE_MODULE_NAMES)
    list(APPEND module_flags JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

target_compile_definitions(juce_lib PUBLIC
    ${module_flags}
    LINUX=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0)

# The framework's own code is not ours to warn about.
target_compile_options(juce_lib PRIVATE -w)

# The LV2 host's bundled C libraries are the framework's code, not ours, and two checks stop at
# them: clang's (the fuzz builds) at calls through function pointers of other types, and both
# compilers' at lilv handing qsort a null array of no elements, which happens on every save of a
# plug-in that keeps nothing in its state.
if(QUENWAVE_SANITIZE MATCHES "undefined")
    set(lv2_libs_options -fno-sanitize=nonnull-attribute)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        list(APPEND lv2_libs_options -fno-sanitize=function)
    endif()
    set_source_files_properties("${QUENWAVE_JUCE_MODULES}/juce_audio_processors/juce_audio_processors_lv2_libs.cpp"
        PROPERTIES COMPILE_OPTIONS "${lv2_libs_options}")
endif()
target_link_libraries(juce_lib PUBLIC PkgConfig::QUENWAVE_SYSLIBS Threads::Threads ${CMAKE_DL_LIBS} rt)
