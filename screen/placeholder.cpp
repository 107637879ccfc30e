// placeholder until the first module of this folder lands
namespace screen_placeholder { int unused = 0; }
