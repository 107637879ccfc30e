// placeholder until the first module of this folder lands
namespace idiom_placeholder { int unused = 0; }
