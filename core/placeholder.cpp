// placeholder until the first module of this folder lands
namespace core_placeholder { int unused = 0; }
