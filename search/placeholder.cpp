// placeholder until the first module of this folder lands
namespace search_placeholder { int unused = 0; }
