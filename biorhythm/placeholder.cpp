// placeholder until the first module of this folder lands
namespace biorhythm_placeholder { int unused = 0; }
